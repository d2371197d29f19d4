// Read by a scripting engine; the test engine only records its path.
