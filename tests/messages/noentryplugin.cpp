// A shared library without the scripting entry point.
int zx6NoTranscriptEntryPoint()
{
    return 0;
}
