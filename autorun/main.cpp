// The card launcher is built in its own step; this keeps its target in place.
int main() { return 0; }
