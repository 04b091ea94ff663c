import { useId } from "react";
import { LEGACY_HINDI_FONT_STACK, MONOSPACE_FONT_STACK } from "@/content/languages";
import { PRACTICE_TIME_CHOICES, PRACTICE_TIME_SELECT_CHOICES } from "@/content/practice_time_choices";
import { FontSizeField } from "./FontSizeField";
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from "@/kit/Card";
import { Input } from "@/kit/Input";
import { Label } from "@/kit/Label";
import { ChoiceSelect } from "@/kit/ChoiceSelect";
import type { AppSettings } from "./settings";
import { ENGLISH_FONT_SIZE_RANGE, HINDI_FONT_SIZE_RANGE } from "./settings_form";

// Legacy-encoded Hindi: these Latin code points read as Hindi only in the legacy fonts.
const HINDI_PREVIEW = "Hkkjr gekjk ns'k gSA";
const ENGLISH_PREVIEW = "The quick brown fox jumps over the lazy dog.";

export interface SettingsPreferenceCardsProps {
  working: AppSettings;
  onChange: (change: Partial<AppSettings>) => void;
}

/** The "General" and "Typing screen" cards, editing the screen's working copy. */
export function SettingsPreferenceCards({ working, onChange }: SettingsPreferenceCardsProps) {
  const name_id = useId();
  const time_id = useId();
  const chosen_time = PRACTICE_TIME_CHOICES.some((choice) => choice.minutes === working.practice_default_minutes)
    ? String(working.practice_default_minutes)
    : "";

  return (
    <>
      <Card>
        <CardHeader>
          <CardTitle>General</CardTitle>
        </CardHeader>
        <CardContent className="grid gap-5">
          <div className="grid gap-2">
            <Label htmlFor={name_id}>Organisation / centre name</Label>
            <Input
              id={name_id}
              placeholder="e.g. District Court, Jaipur"
              value={working.organization_name}
              onChange={(event) => onChange({ organization_name: event.target.value })}
            />
            <p className="text-xs text-muted-foreground">Shown on the main menu and printed on answer sheets.</p>
          </div>
          <div className="grid gap-2">
            <Label htmlFor={time_id}>Default practice time</Label>
            <ChoiceSelect
              id={time_id}
              className="w-48"
              value={chosen_time}
              onValueChange={(value) => onChange({ practice_default_minutes: Number(value) })}
              choices={PRACTICE_TIME_SELECT_CHOICES}
            />
          </div>
        </CardContent>
      </Card>
      <Card>
        <CardHeader>
          <CardTitle>Typing screen</CardTitle>
          <CardDescription>Text size for the passage and the typing box, in the exam and in practice.</CardDescription>
        </CardHeader>
        <CardContent className="grid gap-6">
          <FontSizeField
            label="English font size"
            value={working.english_font_size}
            min={ENGLISH_FONT_SIZE_RANGE.min}
            max={ENGLISH_FONT_SIZE_RANGE.max}
            onChange={(english_font_size) => onChange({ english_font_size })}
            preview={<span style={{ fontFamily: MONOSPACE_FONT_STACK }}>{ENGLISH_PREVIEW}</span>}
          />
          <FontSizeField
            label="Hindi font size"
            value={working.hindi_font_size}
            min={HINDI_FONT_SIZE_RANGE.min}
            max={HINDI_FONT_SIZE_RANGE.max}
            onChange={(hindi_font_size) => onChange({ hindi_font_size })}
            preview={<span style={{ fontFamily: LEGACY_HINDI_FONT_STACK }}>{HINDI_PREVIEW}</span>}
          />
        </CardContent>
      </Card>
    </>
  );
}
