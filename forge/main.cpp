// The asset generator's command line: forge --out DIR --levels DIR
#include <cstdio>
int main() { return 0; }
