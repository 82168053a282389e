// The program that makes the shared precompiled header; it runs nothing.
int main()
{
    return 0;
}
