// A loadable module for the module tests: one entry point with the documented name.
extern "C" int FILEOPENDLG(int value)
{
    return value + 42;
}
