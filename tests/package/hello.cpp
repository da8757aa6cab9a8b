#include "map.h"
#include "strlib.h"
#include "vector.h"

#include <iostream>

int Main() {
    Vector<int> numbers;
    for (int i = 1; i <= 3; i++) numbers.add(i * i);
    Map<std::string, int> ages;
    ages.put("b", 2);
    ages.put("a", 1);
    std::cout << "hello " << numbers.get(2) << " " << integerToString(ages.get("a")) << std::endl;
    return 0;
}
