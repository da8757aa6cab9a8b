// A calculator: type an expression such as 2 * (3 + 4) and get its value.
// The scanner splits each line into numbers and operators; a small
// recursive reader works out + - * / and parentheses in the usual order.
#include "strlib.h"
#include "tokenscanner.h"

#include <iostream>
#include <stdexcept>
#include <string>

// A mistake in the typed expression, reported without ending the program.
struct BadExpression : std::runtime_error {
    using std::runtime_error::runtime_error;
};

double readSum(TokenScanner& scanner);

// A number, a bracketed sum, or a minus sign before either.
double readFactor(TokenScanner& scanner) {
    std::string token = scanner.nextToken();
    if (token == "-") return -readFactor(scanner);
    if (token == "(") {
        double value = readSum(scanner);
        if (scanner.nextToken() != ")") throw BadExpression("a ( has no matching )");
        return value;
    }
    if (scanner.getTokenType(token) == TT_NUMBER) return stringToReal(token);
    if (token.empty()) throw BadExpression("the expression stops too early");
    throw BadExpression("unexpected \"" + token + "\"");
}

// Factors joined by * and /.
double readProduct(TokenScanner& scanner) {
    double value = readFactor(scanner);
    while (true) {
        std::string op = scanner.nextToken();
        if (op == "*") {
            value *= readFactor(scanner);
        } else if (op == "/") {
            double divisor = readFactor(scanner);
            if (divisor == 0) throw BadExpression("division by zero");
            value /= divisor;
        } else {
            scanner.saveToken(op);
            return value;
        }
    }
}

// Products joined by + and -.
double readSum(TokenScanner& scanner) {
    double value = readProduct(scanner);
    while (true) {
        std::string op = scanner.nextToken();
        if (op == "+") {
            value += readProduct(scanner);
        } else if (op == "-") {
            value -= readProduct(scanner);
        } else {
            scanner.saveToken(op);
            return value;
        }
    }
}

int Main() {
    std::cout << "Type an expression, or an empty line to stop." << std::endl;
    TokenScanner scanner;
    scanner.ignoreWhitespace();
    scanner.scanNumbers();
    std::string line;
    while (true) {
        std::cout << "> " << std::flush;
        if (!std::getline(std::cin, line) || trim(line).empty()) break;
        scanner.setInput(line);
        try {
            double value = readSum(scanner);
            if (scanner.hasMoreTokens()) throw BadExpression("unexpected \"" + scanner.nextToken() + "\"");
            std::cout << "= " << realToString(value) << std::endl;
        } catch (const BadExpression& e) {
            std::cout << "Sorry: " << e.what() << "." << std::endl;
        }
    }
    return 0;
}
