import { useState, type ComponentProps, type KeyboardEvent, type ReactNode } from "react";
import { ChevronDownIcon } from "lucide-react";
import { class_names } from "./class_names";
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue, SELECT_TRIGGER_CLASSES } from "./Select";

export interface Choice {
  value: string;
  label: ReactNode;
}

export interface ChoiceSelectProps extends Omit<ComponentProps<typeof Select>, "children"> {
  /** A plain string is both the value and the label. */
  choices: readonly (string | Choice)[];
  id?: string;
  placeholder?: string;
  className?: string;
  size?: "default" | "sm";
  "aria-label"?: string;
}

const as_choice = (choice: string | Choice): Choice =>
  typeof choice === "string" ? { value: choice, label: choice } : choice;

const OPEN_KEYS = [" ", "Enter", "ArrowDown", "ArrowUp"];

const label_text = ({ value, label }: Choice) => (typeof label === "string" ? label : value);

/** The next choice after `chosen` whose label starts with `letter`, round the end, as a closed select's typing picks. */
export function choice_by_letter(choices: readonly Choice[], chosen: string | undefined, letter: string) {
  const start = choices.findIndex((choice) => choice.value === chosen) + 1;
  const wanted = letter.toLocaleLowerCase();
  for (let step = 0; step < choices.length; step++) {
    const choice = choices[(start + step) % choices.length]!;
    if (label_text(choice).toLocaleLowerCase().startsWith(wanted)) return choice;
  }
  return undefined;
}

/**
 * A select over a fixed list of choices: the trigger shows the chosen label or the placeholder.
 *
 * Until it is first used it is a plain button that looks the same. The full select, mounted closed, draws its whole
 * list out of sight and settles in four or five commits in a row, each drawing every select on the screen again; a
 * form with a few of them held the page's thread for a tenth of a second whenever its screen opened.
 */
export function ChoiceSelect(props: ChoiceSelectProps) {
  const [used, setUsed] = useState(false);
  if (used || props.open !== undefined || props.defaultOpen) {
    return <FullChoiceSelect {...props} defaultOpen={props.defaultOpen ?? (used || undefined)} />;
  }
  return <ChoiceStandIn {...props} onUse={() => setUsed(true)} />;
}

function ChoiceStandIn({
  choices,
  id,
  placeholder,
  className,
  size = "default",
  "aria-label": ariaLabel,
  value,
  defaultValue,
  disabled,
  onValueChange,
  onUse,
}: ChoiceSelectProps & { onUse: () => void }) {
  const chosen = value ?? defaultValue;
  const empty = chosen === undefined || chosen === "";
  const label = empty ? placeholder : choices.map(as_choice).find((choice) => choice.value === chosen)?.label;
  const open = (event: KeyboardEvent) => {
    if (disabled) return;
    if (OPEN_KEYS.includes(event.key)) {
      event.preventDefault();
      onUse();
      return;
    }
    // A letter picks without opening, as the full select does when closed.
    if (event.key.length !== 1 || event.ctrlKey || event.metaKey || event.altKey) return;
    const picked = choice_by_letter(choices.map(as_choice), chosen, event.key);
    if (picked && picked.value !== chosen) onValueChange?.(picked.value);
  };
  return (
    <button
      type="button"
      role="combobox"
      id={id}
      aria-label={ariaLabel}
      aria-expanded={false}
      aria-autocomplete="none"
      data-state="closed"
      data-slot="select-trigger"
      data-size={size}
      data-placeholder={empty ? "" : undefined}
      data-disabled={disabled ? "" : undefined}
      disabled={disabled}
      className={class_names(SELECT_TRIGGER_CLASSES, className)}
      onClick={onUse}
      onKeyDown={open}
    >
      <span data-slot="select-value" style={{ pointerEvents: "none" }}>
        {label}
      </span>
      <ChevronDownIcon className="size-4 opacity-50" aria-hidden />
    </button>
  );
}

function FullChoiceSelect({
  choices,
  id,
  placeholder,
  className,
  size,
  "aria-label": ariaLabel,
  ...props
}: ChoiceSelectProps) {
  return (
    <Select {...props}>
      <SelectTrigger id={id} size={size} aria-label={ariaLabel} className={className}>
        <SelectValue placeholder={placeholder} />
      </SelectTrigger>
      <SelectContent>
        {choices.map(as_choice).map(({ value, label }) => (
          <SelectItem key={value} value={value}>
            {label}
          </SelectItem>
        ))}
      </SelectContent>
    </Select>
  );
}
