/*
 * Fills a Vector and a Map and prints "hello 9 1", unless HELLO_FAIL is set, when it asks for
 * index 3 of three numbers.
 */
#include "map.h"
#include "strlib.h"
#include "vector.h"

#include <cstdlib>
#include <iostream>

int Main() {
    Vector<int> numbers;
    for (int i = 1; i <= 3; i++) numbers.add(i * i);
    Map<std::string, int> ages;
    ages.put("b", 2);
    ages.put("a", 1);
    if (std::getenv("HELLO_FAIL") != nullptr) return numbers.get(3);  // fails here
    std::cout << "hello " << numbers.get(2) << " " << integerToString(ages.get("a")) << std::endl;
    return 0;
}
