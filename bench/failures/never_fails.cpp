// A program that never fails, for start-up time; the peer is the same body with main().
#include <cstdio>

#ifdef PLAIN_MAIN
int main() {
#else
int Main() {
#endif
    std::puts("hello");
    return 0;
}
