// The input counts, apart from the stdio code so the view's tests can link them alone.
#include "ConsoleInputCount-qt.h"

std::atomic<long long> inputQueued{0};
std::atomic<long long> inputTaken{0};
