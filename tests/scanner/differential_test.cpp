// Generated texts read through every kind of input the scanner takes, each
// checked token by token, position by position, against a plain model that
// reads the same text one character at a time.
#include "chunkbuffer.h"
#include "error.h"
#include "scannermodel.h"
#include "scannersources.h"
#include "tokenscanner.h"
#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

/// A small deterministic random sequence.
class Random {
public:
    explicit Random(uint32_t seed) : state(seed) {}
    uint32_t below(uint32_t bound) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % bound;
    }

private:
    uint32_t state;
};

/// The text in get areas of 1 to largest bytes, sizes from a seeded sequence.
ChunkBuffer* chunksUpTo(const std::string& text, uint32_t seed, unsigned largest) {
    Random sizes(seed);
    return new ChunkBuffer(text, [sizes, largest]() mutable { return 1 + sizes.below(largest); });
}

/// Every source of the other scanner tests, and three more kinds of input.
struct Input {
    enum Kind {
        FromSource,
        TinyChunks,      // get areas of 1 to 7 bytes
        MixedChunks,     // get areas of 1 to 40 bytes
        TieComesAndGoes  // the caller ties and unties the stream between tokens
    } kind;
    Source source;
};

std::vector<Input> allInputs() {
    std::vector<Input> inputs;
    for (Source source : allSources()) inputs.push_back({Input::FromSource, source});
    for (Input::Kind kind : {Input::TinyChunks, Input::MixedChunks, Input::TieComesAndGoes}) {
        inputs.push_back({kind, Source::OwnedString});
    }
    return inputs;
}

std::string inputName(const Input& input) {
    switch (input.kind) {
    case Input::FromSource: return sourceName(input.source);
    case Input::TinyChunks: return "tiny chunks";
    case Input::MixedChunks: return "mixed chunks";
    case Input::TieComesAndGoes: return "tie comes and goes";
    }
    return "?";
}

const std::vector<std::string> kPieces = {
    "a",
    "ab",
    "x_1",
    "true",
    "false",
    "Z9",
    "\xC3\xA9",
    "0",
    "7",
    "42",
    "3.14",
    "1e5",
    "2E-3",
    "6e+",
    "9e-x",
    "4.",
    "1.2.3",
    "12ab",
    "0.5e10",
    "1e",
    "\"\"",
    "\"ab c\"",
    "\"esc\\\"aped\"",
    "'it''",
    "'q\\\\'",
    "\"\\",
    "'",
    "\"",
    "<=",
    "==",
    "=",
    "<",
    "...",
    "..",
    ".",
    "+",
    "-",
    "+e",
    "/=",
    "/",
    "*",
    ",",
    ":",
    "[",
    "]",
    "{",
    "}",
    "//line\n",
    "// end",
    "/* block */",
    "/**/",
    "/*/ x */",
    "/* open",
    " ",
    "  ",
    "\t",
    "\n",
    "\r\n",
    std::string(1, '\0'),
    "\xFF",
    "\\",
};

/// A piece longer than the scanner's short-token and sixteen-byte steps.
std::string longPiece(Random& random) {
    std::string piece;
    int length = 14 + int(random.below(40));
    switch (random.below(4)) {
    case 0:
        for (int i = 0; i < length; i++) piece.push_back(char('a' + random.below(26)));
        break;
    case 1:
        for (int i = 0; i < length; i++) piece.push_back(char('0' + random.below(10)));
        if (random.below(2)) piece += "." + std::to_string(random.below(1000)) + "e-" + std::to_string(length);
        break;
    case 2: {
        static const std::string body = "abc xyz'\"\\\\\\\"-09\t";
        char quote = random.below(2) ? '"' : '\'';
        piece.push_back(quote);
        for (int i = 0; i < length; i++) {
            char ch = body[random.below(unsigned(body.size()))];
            if (ch == '\\') {
                piece.push_back('\\');
                ch = body[random.below(unsigned(body.size()))];
            } else if (ch == quote) {
                piece.push_back('\\');
            }
            piece.push_back(ch);
        }
        piece.push_back(quote);
        break;
    }
    default: piece.assign(std::size_t(length), ' ');
    }
    return piece;
}

/// Pieces of tokens, whole and broken, and long ones.
std::string generatePieces(Random& random) {
    std::string text;
    int pieces = 1 + int(random.below(25));
    for (int i = 0; i < pieces; i++) {
        if (random.below(8) == 0) {
            text += longPiece(random);
        } else {
            text += kPieces[random.below(unsigned(kPieces.size()))];
        }
        if (random.below(4) == 0) text.push_back(' ');
    }
    return text;
}

/// Up to 40 characters drawn one by one from those that start or end tokens.
std::string generateCharacters(Random& random) {
    static const std::string alphabet = std::string("ab_1290 .eE+-'\"\\/*\n\t,:[]{}<=x\xC3\xA9") + '\0';
    std::string text;
    const int length = 1 + int(random.below(40));
    for (int i = 0; i < length; i++) text.push_back(alphabet[random.below(unsigned(alphabet.size()))]);
    return text;
}

/// The text through one kind of input, for as long as the scanner reads it.
class InputHolder {
public:
    InputHolder(const Input& input, const std::string& text, uint32_t seed)
        : kind(input.kind), source(input.source, text) {
        switch (kind) {
        case Input::FromSource: break;
        case Input::TinyChunks: buffer.reset(chunksUpTo(text, seed, 7)); break;
        case Input::MixedChunks: buffer.reset(chunksUpTo(text, seed, 40)); break;
        case Input::TieComesAndGoes: stream.reset(new std::istringstream(text)); break;
        }
        if (buffer) stream.reset(new std::istream(buffer.get()));
    }

    void attach(TokenScanner& scanner) {
        if (stream) {
            scanner.setInput(*stream);
        } else {
            source.attach(scanner);
        }
    }

    /// Changes what the caller may change between tokens.
    void beforeStep(int step) {
        if (kind == Input::TieComesAndGoes) stream->tie(step % 3 == 1 ? &tiedOutput : nullptr);
    }

private:
    Input::Kind kind;
    SourceHolder source;
    std::unique_ptr<std::streambuf> buffer;
    std::unique_ptr<std::istream> stream;
    std::ostringstream tiedOutput;
};

/// The first difference between the scanner and the model, or the empty string.
std::string compare(const Input& input, const std::string& text, const ScanSettings& settings, uint32_t seed) {
    InputHolder holder(input, text, seed);
    TokenScanner scanner;
    applySettings(scanner, settings);
    holder.attach(scanner);
    ModelScanner model(text, settings);
    for (int step = 0; step <= int(text.size()) + 1; step++) {
        holder.beforeStep(step);
        std::string got;
        try {
            // A look-ahead now and then; it must change nothing.
            if ((seed >> (step % 16)) & 1) scanner.hasMoreTokens();
            got = scanner.nextToken();
        } catch (const ErrorException& e) {
            got = "error: " + e.getMessage();
        }
        std::string want = model.next();
        if (got != want) {
            return "step " + std::to_string(step) + ": token " + testing::PrintToString(got) + ", model " +
                   testing::PrintToString(want);
        }
        if (scanner.getPosition() != model.position()) {
            return "step " + std::to_string(step) + " (" + testing::PrintToString(got) + "): position " +
                   std::to_string(scanner.getPosition()) + ", model " + std::to_string(model.position());
        }
        if (want.empty()) return "";
    }
    return "more tokens than characters";
}

TEST(ScannerDifferential, EveryInputMatchesTheCharacterByCharacterModel) {
    _errorsAreCatchable = true;
    // Added word characters that overlap comment, string and number starts.
    const std::string wordCharSets[] = {"", "_\xC3", "_\xC3\xA9", "/*_", "/*.", "\"'.e+", "\"'e+"};
    const std::vector<std::string> operatorSets[] = {
        {}, {"<=", "==", "...", "/=", "+e"}, {"<=", "==", "...", "/=", "+e", "-"}};
    const struct {
        const char* name;
        std::string (*generate)(Random&);
        int rounds;
        uint32_t seed;
    } texts[] = {
        {"pieces of tokens", generatePieces, 240, 20261222},
        {"single characters", generateCharacters, 150, 12345},
    };
    const std::vector<Input> inputs = allInputs();
    for (const auto& kind : texts) {
        Random random(kind.seed);
        for (int round = 0; round < kind.rounds; round++) {
            std::string text = kind.generate(random);
            ScanSettings settings;
            settings.wordChars = wordCharSets[round % 7];
            settings.operators = operatorSets[round % 3];
            uint32_t seed = random.below(1u << 30);
            for (int options = 0; options < 16; options++) {
                settings.whitespace = options & 1;
                settings.comments = options & 2;
                settings.numbers = options & 4;
                settings.strings = options & 8;
                for (const Input& input : inputs) {
                    std::string difference = compare(input, text, settings, seed);
                    ASSERT_EQ(difference, "")
                        << kind.name << ", " << inputName(input) << ", options " << options << ", word characters "
                        << testing::PrintToString(settings.wordChars) << ", " << settings.operators.size()
                        << " operators, text " << testing::PrintToString(text);
                }
            }
        }
    }
}

}  // namespace
