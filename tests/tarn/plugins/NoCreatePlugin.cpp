// A library that offers no "create": not a rate-control plug-in.

extern "C" __attribute__((visibility("default"))) int unrelated()
{
    return 1;
}
