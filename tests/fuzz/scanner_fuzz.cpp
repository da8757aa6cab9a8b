// libFuzzer target: the token scanner with every option and added word
// characters and operators, reading the same text through four kinds of
// stream, each checked token by token against a plain model scanner.
#include "chunkbuffer.h"
#include "error.h"
#include "fuzzinput.h"
#include "scannermodel.h"
#include "tokenscanner.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>

namespace {

// A failure message shows the kind as its number, from 0 for OwnedString to 3 for ChunkStream.
enum class Kind {
    OwnedString,
    StringStream,
    TiedStream,
    ChunkStream
};

// Turns a failure into text, so that tokens and errors compare with the model's answer in the same
// way.
std::string nextOf(TokenScanner& scanner) {
    try {
        return scanner.nextToken();
    } catch (const ErrorException& e) {
        return "error: " + e.getMessage();
    }
}

void check(Kind kind, const std::string& text, const ScanSettings& settings, unsigned pattern, unsigned lookahead) {
    // Declared before the stream and the scanner, so that it is destroyed after both; the stream
    // keeps a bare pointer to it.
    std::unique_ptr<std::streambuf> buffer;
    std::unique_ptr<std::istream> stream;
    std::ostringstream tiedOutput;
    TokenScanner scanner;
    applySettings(scanner, settings);
    switch (kind) {
    case Kind::OwnedString: scanner.setInput(text); break;
    case Kind::StringStream: stream.reset(new std::istringstream(text)); break;
    case Kind::TiedStream:
        stream.reset(new std::istringstream(text));
        stream->tie(&tiedOutput);
        break;
    // Each call shifts the pattern two bits further and takes the rest modulo 3, starting over
    // after 16 calls. Pattern 7 gives sizes 2, 2, 1 and then 1s.
    case Kind::ChunkStream:
        // Get areas of 1 to 3 bytes, in a pattern the input picks.
        buffer.reset(new ChunkBuffer(text, [pattern, refills = 0u]() mutable {
            return std::size_t(1 + (pattern >> (2 * (refills++ % 16))) % 3);
        }));
        stream.reset(new std::istream(buffer.get()));
        break;
    }
    // Null only for OwnedString, which has already given the scanner its text.
    if (stream) scanner.setInput(*stream);
    ModelScanner model(text, settings);
    // Every step should use up a character or reach the end, so a scanner that passes this bound
    // is stuck.
    for (size_t step = 0; step <= text.size() + 1; step++) {
        std::string got;
        // Bit step % 8 of lookahead decides whether hasMoreTokens comes first: 5 does so at steps
        // 0, 2, 8 and 10. The model is not told, so looking ahead must change neither token nor
        // position.
        try {
            // A look-ahead that fails is the step's result; nothing is saved.
            if ((lookahead >> (step % 8)) & 1) scanner.hasMoreTokens();
            got = nextOf(scanner);
        } catch (const ErrorException& e) {
            got = "error: " + e.getMessage();
        }
        std::string want = model.next();
        if (got != want) {
            fuzzFailure("stream kind " + std::to_string(int(kind)) + ", step " + std::to_string(step) + ": got \"" +
                        got + "\", model \"" + want + "\"");
        }
        if (scanner.getPosition() != model.position()) {
            fuzzFailure("stream kind " + std::to_string(int(kind)) + ", step " + std::to_string(step) + ": position " +
                        std::to_string(scanner.getPosition()) + ", model " + std::to_string(model.position()));
        }
        // An empty token marks the end of the text, and got has already been found equal to it.
        if (want.empty()) return;
    }
    fuzzFailure("more tokens than characters");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    _errorsAreCatchable = true;
    FuzzInput input(data, size);
    // The low four bits are switches, the next two count added word characters and the top two
    // count operators. 0x95 turns on whitespace and numbers, with one word character and two
    // operators.
    const uint8_t options = input.byte();
    ScanSettings settings;
    settings.whitespace = options & 1;
    settings.comments = options & 2;
    settings.numbers = options & 4;
    settings.strings = options & 8;
    settings.wordChars = input.take((options >> 4) & 3);
    const int operatorCount = (options >> 6) & 3;
    for (int i = 0; i < operatorCount; i++) {
        // A length byte comes before each operator of 1 to 3 characters; once the input is used up
        // the result is empty and is dropped.
        std::string op = input.take(1 + input.byte() % 3);
        if (!op.empty()) settings.operators.push_back(op);
    }
    const unsigned pattern =
        input.byte() | unsigned(input.byte()) << 8 | unsigned(input.byte()) << 16 | unsigned(input.byte()) << 24;
    const unsigned lookahead = input.byte();
    // Taken last, since it empties the input. Changing the reads above gives saved inputs another
    // meaning.
    const std::string text = input.rest();
    for (Kind kind : {Kind::OwnedString, Kind::StringStream, Kind::TiedStream, Kind::ChunkStream}) {
        check(kind, text, settings, pattern, lookahead);
    }
    return 0;
}
