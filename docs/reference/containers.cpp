// The container examples of the reference pages; the docs build runs this
// program, so every example here compiles and runs.
#include <iostream>
#include <string>

#include "map.h"
#include "queue.h"
#include "set.h"
#include "stack.h"
#include "vector.h"

int Main() {
    {
        //! [Vector]
        Vector<std::string> names;
        names.add("Ada");
        names.add("Grace");
        names.insert(0, "Alan");  // Alan, Ada, Grace
        for (int i = 0; i < names.size(); i++) std::cout << i << ": " << names[i] << std::endl;
        //! [Vector]
    }
    {
        //! [Vector-fill]
        Vector<int> zeros(5, 0);  // 0 0 0 0 0
        //! [Vector-fill]
        //! [Vector-index]
        zeros[2] = 7;             // 0 0 7 0 0
        int middle = zeros.get(2);  // 7
        //! [Vector-index]
        //! [Vector-remove]
        zeros.remove(0);          // 0 7 0 0
        //! [Vector-remove]
        //! [Vector-loop]
        for (int value : zeros) std::cout << value << " ";
        foreach (int value in zeros) std::cout << value << " ";
        //! [Vector-loop]
        //! [Vector-clear]
        zeros.clear();            // size() is 0 again
        //! [Vector-clear]
        std::cout << middle << std::endl;
    }
    {
        //! [Stack]
        Stack<char> brackets;
        brackets.push('(');
        brackets.push('[');
        char top = brackets.peek();   // '['
        brackets.pop();               // takes '[' off
        bool empty = brackets.isEmpty();  // false: '(' is left
        //! [Stack]
        std::cout << top << empty << brackets.size() << std::endl;
    }
    {
        //! [Queue]
        Queue<std::string> line;
        line.enqueue("first");
        line.enqueue("second");
        while (!line.isEmpty()) std::cout << line.dequeue() << std::endl;  // first, then second
        //! [Queue]
    }
    {
        //! [Map]
        Map<std::string, int> counts;
        counts.put("cat", 1);
        counts["dog"]++;                 // a missing key starts at 0
        if (counts.containsKey("cat")) std::cout << counts.get("cat") << std::endl;
        for (std::string word : counts) std::cout << word << " " << counts[word] << std::endl;
        //! [Map]
        //! [Map-mapAll]
        counts.mapAll([](const std::string& key, const int& value) { std::cout << key << "=" << value << " "; });
        //! [Map-mapAll]
    }
    {
        //! [Set]
        Set<int> seen;
        seen.add(3);
        seen.add(1);
        seen.add(3);                     // already there: no change
        std::cout << seen.size() << " " << seen.contains(1) << std::endl;  // 2 1
        for (int n : seen) std::cout << n << " ";  // 1 3, in order
        //! [Set]
    }
    {
        //! [copy]
        Vector<int> a(3, 1);
        Vector<int> b = a;  // a copy: changing b leaves a as it is
        b[0] = 9;
        Stack<int> s1, s2;
        s1.push(1);
        s2 = s1;            // assignment copies too
        Map<std::string, int> m1, m2(m1);
        m2 = m1;
        Set<int> t1, t2(t1);
        t2 = t1;
        std::cout << a[0] << " " << b[0] << std::endl;  // 1 9
        //! [copy]
    }
    return 0;
}
