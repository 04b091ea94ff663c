import { describe, expect, it } from "vitest";
import { safe_file_stem } from "./safe_file_stem";
import { answer_sheet_file_name } from "./answer_sheet_pdf";

describe("safe_file_stem", () => {
  it.each([
    { text: "Test 3 (Morning)", stem: "Test_3_Morning" },
    { text: "---", stem: "---" },
    { text: "", stem: "file" },
    { text: "   \t ", stem: "file" },
    { text: "\u00a0Ravi\u2003 Kumar\u3000", stem: "Ravi_Kumar" },
    { text: "line\r\nbreak", stem: "line_break" },
    { text: "a/b\\c:d*e", stem: "abcde" },
    { text: "परीक्षा", stem: "file" },
    // The underscores left where blanks stood between removed words are no name either.
    { text: "परीक्षा उम्मीदवार एक", stem: "file" },
    { text: "राम Kumar", stem: "_Kumar" },
  ])("$text → $stem", ({ text, stem }) => {
    expect(safe_file_stem(text)).toBe(stem);
  });

  it("takes the given fallback", () => {
    expect(safe_file_stem(" ", "candidate")).toBe("candidate");
  });
});

describe("answer_sheet_file_name", () => {
  it.each([
    { rollNumber: "007", candidateName: "  Test  Candidate One ", name: "007_Test_Candidate_One.pdf" },
    { rollNumber: "012", candidateName: "परीक्षार्थी", name: "012_candidate.pdf" },
    { rollNumber: "012", candidateName: "राम कुमार", name: "012_candidate.pdf" },
    { rollNumber: "", candidateName: "Asha", name: "000_Asha.pdf" },
    { rollNumber: null, candidateName: "Asha", name: "000_Asha.pdf" },
    { rollNumber: "101", candidateName: "", name: "101_candidate.pdf" },
  ])("$rollNumber and $candidateName → $name", ({ rollNumber, candidateName, name }) => {
    expect(answer_sheet_file_name({ rollNumber, candidateName })).toBe(name);
  });
});
