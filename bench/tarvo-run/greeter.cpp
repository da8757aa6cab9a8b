// A first-week exercise: reads a name and an age, answers with a sentence.
#include <iostream>
#include <string>

int Main() {
    std::string name;
    int age = 0;
    std::cout << "Your name? ";
    std::getline(std::cin, name);
    std::cout << "Your age? ";
    std::cin >> age;
    std::cout << "Hello, " << name << "! Next year you will be " << age + 1 << "." << std::endl;
    return 0;
}
