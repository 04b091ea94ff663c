import { describe, expect, it } from "vitest";
import { backup_target } from "./database_backup";

describe("backup_target", () => {
  it.each([
    { now: "2026-03-31T23:30:00-05:00", name: "kesto-typing-tool-backup-2026-04-01.db" },
    { now: "2026-04-01T03:00:00+05:30", name: "kesto-typing-tool-backup-2026-03-31.db" },
  ])("proposes the UTC date of $now", ({ now, name }) => {
    expect(backup_target(new Date(now))).toEqual({
      defaultName: name,
      filter: { name: "Database backup", extensions: ["db"] },
    });
  });
});
