// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { cleanup, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { login_admin, go_to, render_routes } from "@/testing/render_routes";
import { use_ready_database } from "@/testing/ready_database";
import { choose_option } from "@/testing/choose_option";
import { LEGACY_HINDI_FONT_STACK } from "@/content/languages";
import { control_character_message, MAX_TYPING_TEXT_CHARACTERS, too_long_message } from "@/typing/text_limits";

afterEach(cleanup);

const announcement = () => screen.queryByTestId("paper-announcement")?.textContent ?? null;
const preview = () => screen.getByTestId("paper-preview");
const save_button = () => screen.getByRole<HTMLButtonElement>("button", { name: "Save Paper" });
const name_field = () => screen.getByLabelText<HTMLInputElement>("Paper Name");
/** The text of a message box, without its dismiss button's label. */
const message_of = (box: HTMLElement) => box.querySelector("p")?.textContent;
const card = (language: string) => document.querySelector<HTMLElement>(`[data-language="${language}"]`)!;

function choose_file(name: string, bytes: number[] | string) {
  const body = typeof bytes === "string" ? new TextEncoder().encode(bytes) : new Uint8Array(bytes);
  const file = new File([body], name, { type: "text/plain" });
  fireEvent.change(screen.getByLabelText("Text File (.txt)"), { target: { files: [file] } });
}

async function open_screen() {
  render_routes(["/"]);
  login_admin(false);
  go_to("/question-paper");
  expect(card("English")).toBeTruthy();
}

describe("QuestionPaperPage with the real host", () => {
  const fixture = use_ready_database();
  beforeEach(() => fixture.db.execute("DELETE FROM question_paper"));
  const stored = () => fixture.db.select("SELECT id, paper_name, language, content FROM question_paper ORDER BY id");

  it("follows the language chosen after loading: announcement, preview font and the paper saved", async () => {
    await fixture.db.execute(
      "INSERT INTO question_paper (paper_name, language, content, created_at) VALUES ('Old', 'Hindi', 'x', '')",
    );
    await open_screen();
    await waitFor(() => expect(card("Hindi").textContent).toContain("Old"));
    // "Hkkjr" then 0x96 0x97 as windows-1252 dashes.
    choose_file("Set A.TXT", [0x48, 0x6b, 0x6b, 0x6a, 0x72, 0x96, 0x97]);
    await waitFor(() =>
      expect(announcement()).toBe("File loaded (7 characters). Saving will set this as the English question paper."),
    );
    expect(name_field().value).toBe("Set A");
    expect(preview().style.fontFamily).not.toContain("Devlys");

    choose_option(screen.getByLabelText("Language"), "Hindi");
    expect(announcement()).toBe(
      "File loaded (7 characters). Saving will set this as the Hindi question paper (replacing the existing Hindi paper).",
    );
    expect(preview().style.fontFamily.replaceAll('"', "'")).toBe(LEGACY_HINDI_FONT_STACK);
    expect(screen.getByText("Hindi: upload Devlys 010 encoded .txt files.")).toBeTruthy();

    fireEvent.click(save_button());
    await waitFor(() => expect(card("Hindi").textContent).toContain("Set A"));
    const [hindi] = await stored();
    expect(hindi).toMatchObject({ paper_name: "Set A", language: "Hindi", content: "Hkkjr\u2013\u2014" });
    expect(await stored()).toHaveLength(1);
    expect(message_of(screen.getByRole("alert"))).toBe('Saved "Set A" as the Hindi question paper.');
    expect(name_field().value).toBe("");
    expect(announcement()).toBeNull();
    expect(save_button().disabled).toBe(true);
  });

  it("keeps a good file loaded when an empty one is chosen after it, and keeps a typed name", async () => {
    await open_screen();
    fireEvent.change(name_field(), { target: { value: "  " } });
    choose_file("paper.txt", "Line one\r\nLine two");
    await waitFor(() => expect(announcement()).toContain("(17 characters)"));
    expect(name_field().value).toBe("  ");
    expect(save_button().disabled).toBe(true);

    choose_file("blank.txt", " \r\n\t \n");
    await waitFor(() => expect(message_of(screen.getByRole("alert"))).toBe("The selected file is empty."));
    expect(announcement()).toContain("(17 characters)");
    fireEvent.change(name_field(), { target: { value: "Set B" } });
    expect(save_button().disabled).toBe(false);
  });

  it("refuses a binary file and keeps the paper loaded before; the name still follows the file", async () => {
    await open_screen();
    choose_file("letter.txt", "Dear Sir");
    await waitFor(() => expect(announcement()).toContain("(8 characters)"));
    fireEvent.change(name_field(), { target: { value: "" } });
    choose_file("image.txt.bin", [...Array(256).keys()]);
    await waitFor(() => expect(message_of(screen.getByRole("alert"))).toBe(control_character_message("paper", 0, 1)));
    expect(name_field().value).toBe("image.txt.bin");
    expect(announcement()).toContain("(8 characters)");

    choose_file("too long.txt", "x".repeat(MAX_TYPING_TEXT_CHARACTERS + 1));
    await waitFor(() =>
      expect(message_of(screen.getByRole("alert"))).toBe(too_long_message("paper", MAX_TYPING_TEXT_CHARACTERS + 1)),
    );
    expect(announcement()).toContain("(8 characters)");
  });

  it("loads every byte that is text: printable ASCII, tab, line breaks and the whole upper half", async () => {
    await open_screen();
    const text_bytes = [0x09, 0x0a, ...Array.from({ length: 0x7f - 0x20 }, (_, i) => 0x20 + i)];
    choose_file("all.txt", [...text_bytes, ...Array.from({ length: 0x80 }, (_, i) => 0x80 + i)]);
    await waitFor(() => expect(announcement()).toContain("(225 characters)"));
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("previews the longest paper by its beginning, saves it whole and shows the whole text for editing", async () => {
    await open_screen();
    const big = "The quick brown fox jumps over the lazy dog.\n".repeat(2_222);
    choose_file("big.txt", big);
    await waitFor(() => expect(announcement()).toContain(`(${big.length} characters)`));
    expect(preview().textContent).toBe(big.slice(0, 10_000));
    expect(screen.getByText("Showing the first 10,000 of 99,990 characters.")).toBeTruthy();
    fireEvent.click(save_button());
    const english = card("English");
    await waitFor(() => expect(within(english).getByText(/Edit shows the whole paper\.$/)).toBeTruthy());
    expect(within(english).getByLabelText<HTMLTextAreaElement>("English question paper").value).toHaveLength(10_000);
    const [{ content }] = await fixture.db.select<{ content: string }>("SELECT content FROM question_paper");
    expect(content).toBe(big);
    fireEvent.click(within(english).getByRole("button", { name: "Edit" }));
    expect(within(english).getByLabelText<HTMLTextAreaElement>("Content").value).toBe(big);
  });

  it("keeps a card's typed edit when a new paper of its language is saved above, then writes it over that paper", async () => {
    await fixture.db.execute(
      "INSERT INTO question_paper (paper_name, language, content, created_at) VALUES ('Set A', 'English', 'Old', '')",
    );
    await open_screen();
    const english = card("English");
    await waitFor(() => fireEvent.click(within(english).getByRole("button", { name: "Edit" })));
    fireEvent.change(within(english).getByLabelText("Content"), { target: { value: "Typed in the card" } });

    choose_file("Set B.txt", "Loaded above");
    await waitFor(() => expect(announcement()).toContain("(replacing the existing English paper)"));
    fireEvent.click(save_button());
    await waitFor(() => expect(english.textContent).toContain("Set B"));
    expect(within(english).getByLabelText<HTMLTextAreaElement>("Content").value).toBe("Typed in the card");

    const [{ id }] = await stored();
    fireEvent.click(within(english).getByRole("button", { name: "Save" }));
    await waitFor(() => expect(within(english).queryByRole("button", { name: "Save" })).toBeNull());
    expect(await stored()).toEqual([{ id, paper_name: "Set A", language: "English", content: "Typed in the card" }]);
  });

  it("edits a paper in place and refuses blank fields", async () => {
    await fixture.db.execute(
      "INSERT INTO question_paper (paper_name, language, content, created_at) VALUES ('Set A', 'English', 'Old text', '')",
    );
    await open_screen();
    const english = card("English");
    await waitFor(() => expect(within(english).getByRole("button", { name: "Edit" })).toBeTruthy());
    fireEvent.click(within(english).getByRole("button", { name: "Edit" }));
    const content = within(english).getByLabelText<HTMLTextAreaElement>("Content");
    fireEvent.change(content, { target: { value: "   \n " } });
    fireEvent.click(within(english).getByRole("button", { name: "Save" }));
    expect(message_of(within(english).getByRole("alert"))).toBe("Paper name and content cannot be empty.");

    fireEvent.change(content, { target: { value: "\nNew text\n\n" } });
    fireEvent.change(within(english).getByLabelText("Paper Name"), { target: { value: "  Set C " } });
    fireEvent.click(within(english).getByRole("button", { name: "Save" }));
    await waitFor(() => expect(within(english).queryByRole("button", { name: "Save" })).toBeNull());
    expect(await stored()).toMatchObject([{ paper_name: "Set C", content: "\nNew text\n\n" }]);
    expect(within(english).getAllByRole("alert").map(message_of)).toEqual([
      'Saved "Set C" as the English question paper.',
    ]);
    await waitFor(() => expect(english.textContent).toContain("Set C"));
  });

  it("shows a failed load, and a failed card save that keeps the card editing what was typed", async () => {
    await fixture.db.execute(
      "INSERT INTO question_paper (paper_name, language, content, created_at) VALUES ('Set A', 'English', 'Old', '')",
    );
    await open_screen();
    const english = card("English");
    await waitFor(() => fireEvent.click(within(english).getByRole("button", { name: "Edit" })));
    fireEvent.change(within(english).getByLabelText("Content"), { target: { value: "Typed" } });
    await fixture.db.execute("ALTER TABLE question_paper RENAME TO question_paper_away");
    try {
      fireEvent.click(within(english).getByRole("button", { name: "Save" }));
      await waitFor(() =>
        expect(message_of(within(english).getByRole("alert"))).toMatch(
          /^Could not save: .*no such table: question_paper/,
        ),
      );
      expect(within(english).getByLabelText<HTMLTextAreaElement>("Content").value).toBe("Typed");
      cleanup();
      await open_screen();
      await waitFor(() =>
        expect(message_of(screen.getByRole("alert"))).toMatch(
          /^Could not load question papers: .*no such table: question_paper/,
        ),
      );
    } finally {
      await fixture.db.execute("ALTER TABLE question_paper_away RENAME TO question_paper");
    }
  });

  it("shows a failed save with its lead and keeps the form", async () => {
    await open_screen();
    choose_file("paper.txt", "Some text");
    await waitFor(() => expect(announcement()).not.toBeNull());
    await fixture.db.execute("ALTER TABLE question_paper RENAME TO question_paper_away");
    try {
      fireEvent.click(save_button());
      await waitFor(() =>
        expect(message_of(screen.getByRole("alert"))).toMatch(
          /^Could not save the paper: .*no such table: question_paper/,
        ),
      );
      expect(name_field().value).toBe("paper");
      expect(announcement()).not.toBeNull();
      expect(save_button().disabled).toBe(false);
    } finally {
      await fixture.db.execute("ALTER TABLE question_paper_away RENAME TO question_paper");
    }
  });

  describe("QuestionPaperPage with a Unicode Devanagari file", () => {
    const stored_texts = () =>
      fixture.db.select("SELECT paper_name, language, content FROM question_paper ORDER BY id");
    const alerts = () => screen.queryAllByRole("alert").map(message_of);

    it("converts it for the Hindi paper, says so, previews and stores the legacy text", async () => {
      await open_screen();
      choose_option(screen.getByLabelText("Language"), "Hindi");
      choose_file("Unicode set.txt", "भारत का संविधान।\nधर्म और कर्म");
      await waitFor(() => expect(preview().textContent).toBe("Hkkjr dk lafo/kkuA\n/keZ vkSj deZ"));
      expect(alerts()).toContain("Converted from Unicode Devanagari.");
      expect(announcement()).toContain("(32 characters)");

      fireEvent.click(save_button());
      await waitFor(() => expect(card("Hindi").textContent).toContain("Unicode set"));
      expect(await stored_texts()).toEqual([
        { paper_name: "Unicode set", language: "Hindi", content: "Hkkjr dk lafo/kkuA\n/keZ vkSj deZ" },
      ]);
    });

    it("refuses a file mixing Latin words into the Devanagari: nothing to preview or save", async () => {
      await open_screen();
      choose_option(screen.getByLabelText("Language"), "Hindi");
      choose_file("mixed.txt", "नमस्ते world");
      await waitFor(() =>
        expect(alerts()).toContain(
          'The Unicode text could not be converted to the Hindi keyboard encoding, so nothing was loaded. Cannot convert the character "w" (U+0077) at position 8.',
        ),
      );
      expect(screen.queryByTestId("paper-preview")).toBeNull();
      expect(save_button().disabled).toBe(true);
      expect(await stored_texts()).toEqual([]);
    });

    it("keeps Devanagari as it is for the English paper and converts once Hindi is chosen", async () => {
      await open_screen();
      choose_file("notes.txt", "कर्म");
      await waitFor(() => expect(preview().textContent).toBe("कर्म"));
      expect(alerts()).not.toContain("Converted from Unicode Devanagari.");
      choose_option(screen.getByLabelText("Language"), "Hindi");
      await waitFor(() => expect(preview().textContent).toBe("deZ"));
    });

    it("stores Unicode pasted into the Hindi paper's card in the legacy encoding, and refuses a mixed text", async () => {
      await fixture.db.execute(
        "INSERT INTO question_paper (paper_name, language, content, created_at) VALUES ('Set H', 'Hindi', 'dk', '')",
      );
      await open_screen();
      const hindi = card("Hindi");
      await waitFor(() => fireEvent.click(within(hindi).getByRole("button", { name: "Edit" })));
      const content = within(hindi).getByLabelText<HTMLTextAreaElement>("Content (Native Devlys 010 Editing)");
      fireEvent.change(content, { target: { value: "धर्म OK" } });
      fireEvent.click(within(hindi).getByRole("button", { name: "Save" }));
      await waitFor(() =>
        expect(within(hindi).getAllByRole("alert").map(message_of).join(" ")).toContain(
          'so nothing was saved. Cannot convert the character "O" (U+004F) at position 6.',
        ),
      );
      expect(await stored_texts()).toEqual([{ paper_name: "Set H", language: "Hindi", content: "dk" }]);
      fireEvent.change(content, { target: { value: "धर्म और कर्म" } });
      fireEvent.click(within(hindi).getByRole("button", { name: "Save" }));
      await waitFor(() => expect(within(hindi).queryByRole("button", { name: "Save" })).toBeNull());
      expect(await stored_texts()).toEqual([{ paper_name: "Set H", language: "Hindi", content: "/keZ vkSj deZ" }]);
    });

    it("loads a legacy file with codes the fonts lack, with a note naming the first", async () => {
      await open_screen();
      choose_option(screen.getByLabelText("Language"), "Hindi");
      choose_file("odd.txt", [0x64, 0x6b, 0x80]);
      await waitFor(() => expect(preview().textContent).toBe("dk€"));
      expect(alerts().join(" ")).toContain('the first "€" (U+20AC) at position 3');
      expect(save_button().disabled).toBe(false);
    });
  });
});
