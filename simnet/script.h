// The syntax of a network's description: lines of words, sections closed by `end`, loops, blocks
// and variables. What the statements mean is the loader's business.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "simnet/error.h"

namespace marquent::simnet {

struct Word {
    std::string text;
    bool quoted = false;

    bool Is(std::string_view keyword) const { return !quoted && text == keyword; }
};

struct Statement {
    std::string place;  // file:line
    std::vector<Word> words;
    std::vector<Statement> body;
};

// Throws Error, which names `file` and the line.
std::vector<Statement> ParseScript(std::string_view text, const std::string& file);

// Runs `action`, and puts the statement's place before the text of an Error that it throws.
void At(const Statement& statement, const std::function<void()>& action);

// A whole decimal or 0x number within the limits. Throws Error.
int64_t ParseNumber(std::string_view text, int64_t least, int64_t most);

class Line;
using LineVisitor = std::function<void(Line&)>;
using Blocks = std::map<std::string, Statement>;

// The variables and blocks that some statements can see.
class Scope {
public:
    explicit Scope(const Blocks& blocks) : m_blocks(blocks) {}

    // Visits the statements in order, with `for` and `use` carried out and variables filled in.
    void Run(const std::vector<Statement>& statements, const LineVisitor& visit) const;

private:
    Word Fill(const Word& word) const;
    std::string ValueOf(std::string_view reference) const;
    void RunLoop(Line& line, const Statement& loop, const LineVisitor& visit) const;
    void RunBlock(Line& line, const LineVisitor& visit) const;

    const Blocks& m_blocks;
    std::map<std::string, std::string, std::less<>> m_variables;
    int m_depth = 0;
};

// A statement being carried out, whose words are taken from left to right. Taking a word that is
// not there, or leaving one, is an Error.
class Line {
public:
    Line(std::vector<Word> words, const Statement& statement, const Scope& scope)
        : m_words(std::move(words)), m_statement(statement), m_scope(scope) {}

    bool AtEnd() const { return m_next == m_words.size(); }
    const Word& Take(std::string_view what);
    int64_t TakeNumber(std::string_view what, int64_t least, int64_t most);
    // Takes the next word only if it is this keyword.
    bool TakeIf(std::string_view keyword);
    void ExpectEnd() const;

    void RunBody(const LineVisitor& visit) const;

private:
    std::vector<Word> m_words;
    size_t m_next = 0;
    const Statement& m_statement;
    const Scope& m_scope;
};

}  // namespace marquent::simnet
