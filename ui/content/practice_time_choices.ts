export interface PracticeTimeChoice {
  /** Whole minutes; 0 means no limit. */
  minutes: number;
  label: string;
}

function practice_time_label(minutes: number): string {
  if (minutes === 0) return "No limit";
  return `${minutes} minute${minutes === 1 ? "" : "s"}`;
}

/** The time limits of a practice, in the order every choice of them offers them. */
export const PRACTICE_TIME_CHOICES: readonly PracticeTimeChoice[] = [1, 2, 3, 5, 10, 15, 0].map((minutes) => ({
  minutes,
  label: practice_time_label(minutes),
}));

/** The same choices as a select's values and labels. */
export const PRACTICE_TIME_SELECT_CHOICES = PRACTICE_TIME_CHOICES.map((choice) => ({
  value: String(choice.minutes),
  label: choice.label,
}));
