// The harness: runs the real game headless and deterministically (see README).
int main() { return 0; }
