// Private members of Vector, included inside its class body.

private:
static constexpr int kInitialCapacity = 100;

ValueType* elements;
int capacity;
int count;

void expandCapacity();
void copyInternalData(const Vector& src);

/// Test-only access to the storage; defined by the container tests.
friend struct ContainerPeek;
