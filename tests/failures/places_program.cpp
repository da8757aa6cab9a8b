// One failure per row, chosen by the environment variable ROW. The line of
// each fault and of its caller carries a marker the test looks for.
#include "queue.h"
#include "strlib.h"
#include "vector.h"

#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>

struct Node {
    int value;
    Node* next;
};

int total(Vector<int>& v) {
    int s = 0;
    for (int i = 0; i <= v.size(); i++) {
        s += v[i];  // fault:oob
    }
    return s;
}

__attribute__((no_sanitize("undefined"))) int sumList(Node* node) {
    int here = node->value;  // fault:null
    if (here == 0) return 0;
    return here + sumList(node->next);  // call:null
}

int checkAge(int age) {
    if (age < 0) throw std::invalid_argument("no age given");  // fault:throw fault:thread-throw
    return age;
}

int askAge() {
    return checkAge(-1);  // call:throw call:thread-throw
}

int readAge() {
    return stringToInteger("forty");  // fault:integer
}

__attribute__((no_sanitize("undefined"))) int average(int sum, int count) {
    return sum / count;  // fault:divide fault:thread-divide
}

volatile long bottom = -1;

__attribute__((no_sanitize("address", "undefined"))) long countDown(long n) {
    if (n == bottom) return 0;
    return countDown(n + 1) + 1;  // fault:recurse
}

int dequeueFromEmpty() {
    Queue<int> waiting;
    return waiting.dequeue();  // fault:dequeue
}

void divideOnAThread() {
    std::cout << average(1, 0) << std::endl;  // call:thread-divide
}

void askOnAThread() { askAge(); }

int Main() {
    const char* chosen = std::getenv("ROW");
    const std::string row = chosen != nullptr ? chosen : "";
    std::cout << "row " << row << std::endl;
    if (row == "oob") {
        Vector<int> v;
        v.add(1);
        v.add(2);
        return total(v);  // call:oob
    }
    if (row == "null") {
        Node c{3, nullptr}, b{2, &c}, a{1, &b};
        return sumList(&a);
    }
    if (row == "throw") return askAge();
    if (row == "integer") return readAge() * 2;                   // call:integer
    if (row == "divide") return average(10, 0);                   // call:divide
    if (row == "recurse") return static_cast<int>(countDown(0));  // call:recurse
    if (row == "dequeue") return dequeueFromEmpty();              // call:dequeue
    if (row == "thread-divide") std::thread(divideOnAThread).join();
    if (row == "thread-throw") std::thread(askOnAThread).join();
    return 0;
}
