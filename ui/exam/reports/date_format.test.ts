import { afterEach, describe, expect, it } from "vitest";
import { format_date, format_date_time } from "./date_format";

const zone_at_start = process.env.TZ;
afterEach(() => {
  process.env.TZ = zone_at_start;
});

describe("format_date_time", () => {
  it.each([
    ["", ""],
    [null, ""],
    [undefined, ""],
    ["not a date", "not a date"],
    ["=1+1", "=1+1"],
  ])("gives %j as %j", (value, shown) => {
    expect(format_date_time(value)).toBe(shown);
  });

  it("writes a stored UTC time in local time, medium date and short time", () => {
    process.env.TZ = "Asia/Kolkata";
    expect(format_date_time("2026-12-13T14:43:05.123Z")).toBe("13 Dec 2026, 8:13 pm");
    process.env.TZ = "UTC";
    expect(format_date_time("2026-12-13T14:43:05.123Z")).toBe("13 Dec 2026, 2:43 pm");
  });
});

describe("format_date", () => {
  it.each([
    ["", ""],
    [null, ""],
    ["someday", "someday"],
  ])("gives %j as %j", (value, shown) => {
    expect(format_date(value)).toBe(shown);
  });

  it.each(["Asia/Kolkata", "UTC", "America/New_York", "Pacific/Auckland"])(
    "keeps the day of a bare date in %s",
    (zone) => {
      process.env.TZ = zone;
      expect(format_date("2026-03-05")).toBe("5/3/2026");
    },
  );

  it("writes the local day of a full time", () => {
    process.env.TZ = "Asia/Kolkata";
    expect(format_date("2026-03-04T20:00:00.000Z")).toBe("5/3/2026");
  });
});
