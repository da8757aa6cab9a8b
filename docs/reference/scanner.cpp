// The examples of the token scanner and word list entries; the docs build
// runs this program.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "lexicon.h"
#include "tokenscanner.h"

int Main() {
    //! [TokenScanner]
    TokenScanner scanner("x1 = 3.5 * (y + 10) // a comment");
    scanner.ignoreWhitespace();
    scanner.ignoreComments();
    scanner.scanNumbers();
    while (scanner.hasMoreTokens()) {
        std::string token = scanner.nextToken();
        std::cout << token << " is " << scanner.getTokenType(token) << std::endl;  // TT_WORD is 1 ...
    }
    //! [TokenScanner]
    //! [TokenScanner-strings]
    scanner.setInput("say \"hi\\n\" <= 3");
    scanner.scanStrings();
    scanner.addOperator("<=");
    std::string word = scanner.nextToken();              // say
    std::string quoted = scanner.nextToken();            // "hi\n", with its quotes
    std::string value = scanner.getStringValue(quoted);  // hi and a newline
    std::string op = scanner.nextToken();                // <= as one token
    //! [TokenScanner-strings]
    //! [TokenScanner-save]
    std::istringstream input("f(a_b)");
    scanner.setInput(input);
    scanner.addWordCharacters("_");
    std::string name = scanner.nextToken();  // f
    scanner.verifyToken("(");                // reports an error unless the next token is (
    std::string arg = scanner.nextToken();   // a_b: _ is a word character now
    scanner.saveToken(arg);                  // hand it back
    std::cout << scanner.getPosition() << " " << scanner.isWordCharacter('_') << std::endl;
    //! [TokenScanner-save]
    std::cout << word << quoted << value << op << name << arg << std::endl;
    std::ofstream("pets.txt") << "cat\ndog\nemu\n";
    //! [Lexicon]
    Lexicon words("pets.txt");  // a text list, one word a line, or a file made by lexicon-compile
    words.add("Gnu");           // stored as "gnu"
    std::cout << words.size() << words.contains("DOG") << words.containsPrefix("em") << std::endl;  // 4 1 1
    for (std::string w : words) std::cout << w << " ";  // cat dog emu gnu
    //! [Lexicon]
    //! [Lexicon-more]
    Lexicon more;
    more.addWordsFromFile("pets.txt");
    more.mapAll([](const std::string& w) { std::cout << w << std::endl; });
    more.clear();  // isEmpty() is true again
    //! [Lexicon-more]
    return 0;
}
