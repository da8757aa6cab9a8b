// Private members of Set, included inside its class body.

private:
Map<ValueType, bool> map;

/// Test-only access to the underlying map; defined by the container tests.
friend struct ContainerPeek;
