// Run by tools/wine32-suites in one Wine prefix, by the 64-bit build and the 32-bit
// build in turn: each finds what the other saved in the game's own key, because
// HKEY_CURRENT_USER\Software is shared between them, not redirected.
//
//   registry_probe [--expect NAME]... [--add NAME]
// Loads the first game's list, checks that a gateway of each expected name is in it,
// then appends one named NAME and saves. Exits 0 when every step went as it should.

#include "ansi_text.h"
#include "gateway_store.h"
#include "gateway_value.h"
#include "gateways.h"
#include "list_table.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> expected;
    std::string added;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--expect") == 0) {
            expected.emplace_back(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--add") == 0) {
            added = argv[i + 1];
        } else {
            std::fprintf(stderr, "registry_probe: unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    const int bits = static_cast<int>(sizeof(void*) * 8);
    const ListRow& list = ListTable::Games().Row(0);

    CGameGateways gateways = StartingList(list.missing);
    LoadResult loaded = LoadGateways(list.location, gateways, SystemCodePage());
    if (loaded == LoadResult::Unreadable || loaded == LoadResult::NotList) {
        std::printf("%d-bit: %s unreadable\n", bits, list.location.keyPath.c_str());
        return 1;
    }
    bool ok = true;
    for (const std::string& name : expected) {
        bool found = false;
        for (int i = 0; i < gateways.GetGatewayCount(); ++i) {
            found = found || gateways.GetGateway(i).m_strName == name;
        }
        std::printf("%d-bit: %s \"%s\" in HKCU\\%s\n", bits, found ? "found" : "did not find",
                    name.c_str(), list.location.keyPath.c_str());
        ok = ok && found;
    }
    if (!added.empty()) {
        gateways.AppendGateway(CGateway{added, "0", added + ".example.net"});
        const bool written = ListKey(list.location).Write(EncodeGatewayValue(gateways)) == ERROR_SUCCESS;
        std::printf("%d-bit: %s \"%s\"\n", bits, written ? "saved" : "could not save", added.c_str());
        ok = ok && written;
    }
    return ok ? 0 : 1;
}
