// The program of each library linked alone: the whole library and only what
// it links, so that a call into a library it does not link fails to link.
int main() { return 0; }
