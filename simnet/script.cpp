/*
 * Parses a description into a tree of statements and then carries it out. ParseScript splits the
 * text into lines of words and nests sections by their `end`; variables are still unfilled at that
 * point. Scope::Run later walks the tree, fills in variables, expands `for` and `use` itself and
 * hands other statements to the visitor as a Line. A visitor descends into a section with
 * Line::RunBody, which leads back into Run. Errors gain their file and line in At.
 */
#include "simnet/script.h"

#include <algorithm>
#include <cctype>

#include "platform/system/text.h"

namespace marquent::simnet {
namespace {

constexpr size_t kNone = std::string_view::npos;
constexpr std::string_view kBlanks = " \t\r";
// Counts blocks used within blocks; loops do not add to it.
constexpr int kMaxNesting = 32;

// An Error that already names its place.
class PlacedError : public Error {
public:
    using Error::Error;
};

char TakeChar(std::string_view& text) {
    if (text.empty())
        throw Error("a quotation is not closed");
    const char taken = text.front();
    text.remove_prefix(1);
    return taken;
}

char TakeEscaped(std::string_view& text) {
    switch (const char escaped = TakeChar(text)) {
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case '0':
        return '\0';
    case 'x':
        // Takes exactly two digits, so \x41 becomes 0x41, the letter A. A braced list is evaluated
        // from left to right, which keeps the digits in order.
        return static_cast<char>(
            ParseNumber(std::string{'0', 'x', TakeChar(text), TakeChar(text)}, 0, UINT8_MAX));
    default:
        // Covers \" and \\, and lets any other character stand for itself.
        return escaped;
    }
}

// The text must start with a character that is not blank. A bare word runs to the next blank, so a
// quotation mark inside it is an ordinary character. A quoted word may be empty.
Word TakeWord(std::string_view& text) {
    if (text.front() != '"') {
        Word word{std::string(text.substr(0, text.find_first_of(kBlanks)))};
        text.remove_prefix(word.text.size());
        return word;
    }
    Word word{.quoted = true};
    text.remove_prefix(1);
    for (char c = TakeChar(text); c != '"'; c = TakeChar(text))
        word.text += c == '\\' ? TakeEscaped(text) : c;
    return word;
}

// A # starts a comment only where a word could begin: a#b is one word.
void AppendWords(std::string_view line, std::vector<Word>& words) {
    for (size_t start = 0;
         (start = line.find_first_not_of(kBlanks)) != kNone && line[start] != '#';) {
        line.remove_prefix(start);
        words.push_back(TakeWord(line));
    }
}

// One statement for each line that has words; a backslash at its end joins the next line to it.
std::vector<Statement> SplitLines(std::string_view text, const std::string& file) {
    std::vector<Statement> lines;
    bool continued = false;
    for (size_t number = 1; !text.empty(); ++number) {
        const std::string_view line = text.substr(0, text.find('\n'));
        // The last line may lack its newline, so the step past it is limited to what is left.
        text.remove_prefix(std::min(line.size() + 1, text.size()));
        if (!continued)
            lines.push_back({file + ':' + std::to_string(number)});
        std::vector<Word>& words = lines.back().words;
        At(lines.back(), [&] { AppendWords(line, words); });
        // The backslash must be a word of its own and unquoted. The joined lines keep the place of
        // the first one.
        continued = !words.empty() && words.back().Is("\\");
        if (continued)
            words.pop_back();
    }
    // Blank lines and comments go here, so later code can rely on words[0].
    std::erase_if(lines, [](const Statement& line) { return line.words.empty(); });
    return lines;
}

// Each keyword that takes a body has to be listed. Otherwise its `end` would close the section
// around it, or find nothing to close.
bool OpensSection(const Word& word) {
    constexpr std::string_view kOpeners[] = {"device", "extend", "block", "view", "table", "for"};
    return std::ranges::any_of(kOpeners, [&](std::string_view opener) { return word.Is(opener); });
}

size_t LengthOfName(std::string_view text) {
    const auto inName = [](unsigned char c) { return std::isalnum(c) || c == '_'; };
    return static_cast<size_t>(std::ranges::find_if_not(text, inName) - text.begin());
}

}  // namespace

// `open` is a stack of unfinished sections, and its nameless first element collects the top level.
// For "device", "x", "end", the device is pushed, x joins its body, and `end` moves the device
// into the element below.
std::vector<Statement> ParseScript(std::string_view text, const std::string& file) {
    std::vector<Statement> open(1);
    for (Statement& line : SplitLines(text, file)) {
        if (OpensSection(line.words[0])) {
            open.push_back(std::move(line));
            continue;
        }
        if (line.words[0].Is("end")) {
            if (open.size() == 1)
                throw Error(line.place + ": there is nothing to end");
            // The finished section takes the place of its `end` line and is then appended like a
            // plain statement.
            line = std::move(open.back());
            open.pop_back();
        }
        open.back().body.push_back(std::move(line));
    }
    if (open.size() > 1)
        throw Error(open.back().place + ": '" + open.back().words[0].text + "' has no 'end'");
    return std::move(open[0].body);
}

// Nested statements run inside nested calls of At. An error that has a place already passes
// through unchanged, so the message names the innermost line, such as the one in a block and not
// the `use` that ran it.
void At(const Statement& statement, const std::function<void()>& action) {
    try {
        action();
    } catch (const PlacedError&) {
        throw;
    } catch (const Error& error) {
        throw PlacedError(statement.place + ": " + error.what());
    }
}

int64_t ParseNumber(std::string_view text, int64_t least, int64_t most) {
    const bool hex = text.starts_with("0x");
    const auto number = hex ? ParseInteger(text.substr(2), 16) : ParseInteger(text);
    if (!number || *number < least || *number > most)
        throw Error("'" + std::string(text) + "' is not a number from " + std::to_string(least) +
                    " to " + std::to_string(most));
    return *number;
}

// Words are filled in afresh on each run, which is how one loop body gives different lines. The
// Line refers to this scope and statement, so a visitor must not keep it. Leftover words are found
// only after the line has been carried out.
void Scope::Run(const std::vector<Statement>& statements, const LineVisitor& visit) const {
    for (const Statement& statement : statements) {
        At(statement, [&] {
            std::vector<Word> words;
            words.reserve(statement.words.size());
            for (const Word& word : statement.words)
                words.push_back(Fill(word));
            Line line(std::move(words), statement, *this);
            if (line.TakeIf("for"))
                RunLoop(line, statement, visit);
            else if (line.TakeIf("use"))
                RunBlock(line, visit);
            else
                visit(line);
            line.ExpectEnd();
        });
    }
}

// Knows $name, ${name} and $$ for a dollar sign. With i as 5, "1.$i" gives 1.5 and "${i}0" gives
// 50. Values are not scanned again and are not split at blanks, so one word stays one word. A
// brace that is never closed leaves an empty name to look up.
Word Scope::Fill(const Word& word) const {
    std::string_view rest = word.text;
    Word filled{.quoted = word.quoted};
    for (size_t dollar = 0; (dollar = rest.find('$')) != kNone;) {
        filled.text += rest.substr(0, dollar);
        rest.remove_prefix(dollar + 1);
        if (rest.starts_with('$')) {
            filled.text += TakeChar(rest);
        } else if (const size_t close = rest.find('}'); rest.starts_with('{') && close != kNone) {
            filled.text += ValueOf(rest.substr(1, close - 1));
            rest.remove_prefix(close + 1);
        } else {
            const size_t length = LengthOfName(rest);
            filled.text += ValueOf(rest.substr(0, length));
            rest.remove_prefix(length);
        }
    }
    filled.text += rest;
    return filled;
}

// With i as 10, ${i:x} gives 0a; a value above 255 is an Error. The suffix needs the braces, since
// a bare name ends at the colon.
std::string Scope::ValueOf(std::string_view reference) const {
    const bool asHex = reference.ends_with(":x");
    if (asHex)
        reference.remove_suffix(2);
    const auto variable = m_variables.find(reference);
    if (variable == m_variables.end())
        throw Error("there is no variable '" + std::string(reference) + "'");
    const std::string& text = variable->second;
    return asHex ? Format("%02x", static_cast<unsigned>(ParseNumber(text, 0, UINT8_MAX))) : text;
}

void Scope::RunLoop(Line& line, const Statement& loop, const LineVisitor& visit) const {
    const std::string name = line.Take("a variable").text;
    const int64_t first = line.TakeNumber("the first number", 0, UINT32_MAX);
    const int64_t last = line.TakeNumber("the last number", 0, UINT32_MAX);
    // The copy sees the variables around the loop, and its own variable disappears with it.
    Scope inner = *this;
    // Both ends are included, and a first number above the last runs nothing. A 32-bit counter
    // would wrap at UINT32_MAX and never finish.
    for (int64_t number = first; number <= last; ++number) {
        inner.m_variables[name] = std::to_string(number);
        inner.Run(loop.body, visit);
    }
}

void Scope::RunBlock(Line& line, const LineVisitor& visit) const {
    const std::string name = line.Take("the name of a block").text;
    const auto block = m_blocks.find(name);
    if (block == m_blocks.end())
        throw Error("there is no block '" + name + "'");
    // Only the depth is checked, so a chain of 33 different blocks is refused as well.
    if (m_depth == kMaxNesting)
        throw Error("block '" + name + "' uses itself");

    // Starts without the caller's variables, so a block sees its parameters and nothing else from
    // outside.
    Scope inner(m_blocks);
    inner.m_depth = m_depth + 1;
    const std::vector<Word>& heading = block->second.words;
    constexpr size_t kFirstParameter = 2;  // block NAME PARAMETER...
    // For "block link a b", the line "use link 1 2" sets a to 1 and b to 2. A missing value throws
    // here, and a surplus one is left for ExpectEnd in Run.
    for (size_t at = kFirstParameter; at < heading.size(); ++at)
        inner.m_variables[heading[at].text] = line.Take("a value for " + heading[at].text).text;
    inner.Run(block->second.body, visit);
}

// The reference stays good as long as the Line, whose words are not changed after construction.
const Word& Line::Take(std::string_view what) {
    if (AtEnd())
        throw Error("expected " + std::string(what));
    return m_words[m_next++];
}

int64_t Line::TakeNumber(std::string_view what, int64_t least, int64_t most) {
    return ParseNumber(Take(what).text, least, most);
}

bool Line::TakeIf(std::string_view keyword) {
    if (AtEnd() || !m_words[m_next].Is(keyword))
        return false;
    ++m_next;
    return true;
}

void Line::ExpectEnd() const {
    if (!AtEnd())
        throw Error("unexpected '" + m_words[m_next].text + "'");
}

void Line::RunBody(const LineVisitor& visit) const {
    m_scope.Run(m_statement.body, visit);
}

}  // namespace marquent::simnet
