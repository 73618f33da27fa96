// Reads arbitrary files as .reg or gateway text and checks what the reader,
// the writer and the merge promise.

#include "gateway_files.h"
#include "gateway_value.h"
#include "latin1_code_page.h"
#include "reg_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "reader guarantee broken: %s\n", what);
        std::abort();
    }
}

const CodePage kLatin1 = Latin1CodePage();

bool SameValues(const RegFile& a, const RegFile& b) {
    if (a.keys.size() != b.keys.size())
        return false;
    for (std::size_t k = 0; k < a.keys.size(); ++k) {
        const RegKey& x = a.keys[k];
        const RegKey& y = b.keys[k];
        if (x.path != y.path || x.deleted != y.deleted || x.values.size() != y.values.size())
            return false;
        for (std::size_t v = 0; v < x.values.size(); ++v) {
            const RegValue& p = x.values[v];
            const RegValue& q = y.values[v];
            if (p.name != q.name || p.deleted != q.deleted || (!p.deleted && (p.type != q.type || p.data != q.data)))
                return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<unsigned char> bytes(data, data + size);
    std::optional<RegFile> file;
    try {
        file = ReadRegFile(bytes, kLatin1);
    } catch (const RegFileError& error) {
        Require(error.Line() >= 0, "negative line number");
    }
    if (file) {
        // Whatever was read is written so that it reads back the same.
        try {
            Require(SameValues(ReadRegFile(WriteRegFile(*file), kLatin1), *file), "written file reads back differently");
        } catch (const RegFileError& error) {
            std::fprintf(stderr, "%s\n", error.what());
            Require(false, "written file can't be read");
        }
    }

    try {
        const ImportFile file = ReadImportFile(bytes, kLatin1);
        CGameGateways lists[kGameCount];
        for (CGameGateways& list : lists) {
            list.m_strHeader1 = kDefaultHeader1;
            list.m_strHeader2 = kDefaultHeader2;
        }
        const MergeResult result = MergeImport(file, {&lists[0], &lists[1]}, {false, true});
        for (const CGameGateways& list : lists) {
            Require(EncodedGatewaySize(list) <= kGatewayValueLimit, "merged past the limit");
            Require(!IsEmptyText(list.m_strHeader1) && !IsEmptyText(list.m_strHeader2), "empty header");
            for (const CGateway& g : list.m_gateways)
                Require(!IsEmptyText(g.m_strName) && !IsEmptyText(g.m_strTimezone) && !IsEmptyText(g.m_strAddress),
                        "gateway with an empty text");
            if (!result.Merged())
                Require(list.m_gateways.empty() && list.m_strHeader1 == kDefaultHeader1, "a refusal changed a list");
        }
    } catch (const RegFileError&) {
    }
    return 0;
}
