"""Where two outputs of a run part: the first line that differs, by number
and text, for a failure to show instead of two outputs too long to read. The
Python tests' counterpart of tests/first_difference.h, with its message."""


def first_difference(actual, expected, actual_name="actual", expected_name="expected"):
    """None when the two byte strings are the same; otherwise the line (from
    1) where they first differ, with both lines' text, bytes escaped so that
    a CR or a byte of another code page shows."""
    if actual == expected:
        return None
    shorter = min(len(actual), len(expected))
    at = next((i for i in range(shorter) if actual[i] != expected[i]), shorter)
    line_start = actual.rfind(b"\n", 0, at) + 1
    line_number = actual.count(b"\n", 0, line_start) + 1

    def shown(text):
        if line_start >= len(text):
            return "(the output has ended)"
        end = text.find(b"\n", line_start)
        return repr(text[line_start:end if end >= 0 else len(text)])

    return (f"{actual_name} and {expected_name} differ from line {line_number} on "
            f"(byte {at}; {len(actual)} and {len(expected)} bytes in all)\n"
            f"  {actual_name}: {shown(actual)}\n"
            f"  {expected_name}: {shown(expected)}")
