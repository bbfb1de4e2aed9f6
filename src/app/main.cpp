// Placeholder entry point until the command line lands.
#include <cstdio>

int main() { return 0; }
