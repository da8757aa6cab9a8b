/*
 * Prints markup that would act as HTML if a page showed it unescaped.
 */
#include <iostream>

int Main() {
    std::cout << "<script>alert('Sum: 5')</script> & <a href=\"file:///etc\">\n";
    return 0;
}
