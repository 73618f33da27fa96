#pragma once
// The commands' system over files kept in memory and without a backup, and
// an output kept in memory: what a test runs the command line through when
// the files and what it says are all it needs. And a player who answers No.

#include "command_line.h"
#include "gateway_doc.h"
#include "latin1_code_page.h"
#include "own_save_turn.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using MemoryFiles = std::map<std::wstring, std::vector<unsigned char>>;

// Standard output and error in UTF-8, where every character can be printed.
class MemorySink : public OutputSink {
public:
    void UseUtf8() override {}
    std::optional<unsigned> CodePageLacking(std::wstring_view) const override { return std::nullopt; }
    bool Out(std::wstring_view text) override {
        out += ToUtf8(text);
        return true;
    }
    bool Err(std::wstring_view text) override {
        err += ToUtf8(text);
        return true;
    }
    std::string out, err;
};

inline CommandSystem InMemory(MemoryFiles& files) {
    return CommandSystem{
        Latin1CodePage(),
        [&files](const std::wstring& path, std::vector<unsigned char>& bytes) -> std::optional<std::wstring> {
            bytes = files.at(path);
            return std::nullopt;
        },
        [&files](const std::wstring& path, const std::vector<unsigned char>& bytes) -> std::optional<std::wstring> {
            files[path] = bytes;
            return std::nullopt;
        },
        {},
        &OwnSaveTurn()};
}

// Keeps what is stored at every question, and notes what was asked.
class AnswerNo : public SaveQuestions {
public:
    bool Replace(SavePlan plan, int nGame, const StoredValue&) override {
        asked.emplace_back(nGame, plan);
        return false;
    }
    std::vector<std::pair<int, SavePlan>> asked;
};
