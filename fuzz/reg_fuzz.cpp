// Reads arbitrary files as .reg or gateway text and checks what the reader,
// the writer and the merge promise.

#include "gateway_files.h"
#include "gateway_value.h"
#include "latin1_code_page.h"
#include "messages.h"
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

// Keys and values are compared by position, so a changed order counts as a difference. A deleted
// value is compared by name alone, because its type and data carry no meaning.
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
    // Stays empty when the reader refuses the input, which is an allowed outcome; the round trip
    // below then has nothing to check.
    std::optional<RegFile> file;
    try {
        file = ReadRegFile(bytes, kLatin1);
    } catch (const RegFileError& error) {
        Require(error.Line() >= 0, "negative line number");
    }
    if (file) {
        // Whatever was read is written so that it reads back the same.
        try {
            // This read has its own try block because the same exception means something else
            // here: arbitrary input may be refused, but text from WriteRegFile may not.
            Require(SameValues(ReadRegFile(WriteRegFile(*file), kLatin1), *file), "written file reads back differently");
        } catch (const RegFileError& error) {
            std::fprintf(stderr, "%ls\n", Text(error.Described()).c_str());
            Require(false, "written file can't be read");
        }
    }

    // The same bytes now take the import path, whether or not they were a readable .reg file. The
    // catch at the end accepts a refused input but can't hide a broken guarantee, since Require
    // aborts and doesn't throw.
    try {
        const ListTable& games = ListTable::Games();
        const ImportFile file = ReadImportFile(bytes, kLatin1, games);
        std::vector<CGameGateways> lists(static_cast<std::size_t>(games.Count()), StartingList(MissingStart::Defaults));
        // These pointers lead into `lists`, which must not grow or shrink from here on.
        std::vector<CGameGateways*> into;
        for (CGameGateways& list : lists)
            into.push_back(&list);
        // The first list is marked as not stored and the others as stored, so a single merge meets
        // both cases.
        std::vector<bool> stored(lists.size(), true);
        stored[0] = false;
        const MergeResult result = MergeImport(file, games, into, stored);
        for (const CGameGateways& list : lists) {
            Require(EncodedGatewaySize(list) <= kGatewayValueLimit, "merged past the limit");
            Require(!IsEmptyText(list.m_strHeader1, kLatin1) && !IsEmptyText(list.m_strHeader2, kLatin1),
                    "empty header");
            for (const CGateway& g : list.m_gateways)
                Require(!IsEmptyText(g.m_strName, kLatin1) && !IsEmptyText(g.m_strTimezone, kLatin1) &&
                            !IsEmptyText(g.m_strAddress, kLatin1),
                        "gateway with an empty text");
            // Every list began as StartingList made it, so after a refusal it must still have no
            // gateways and the default first header.
            if (!result.Merged())
                Require(list.m_gateways.empty() && list.m_strHeader1 == kDefaultHeader1, "a refusal changed a list");
        }
    } catch (const RegFileError&) {
    }
    return 0;
}
