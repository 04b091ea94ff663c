/** The words that name a test's first twenty batches by position. */
export const BATCH_NUMBER_WORDS = [
  "One",
  "Two",
  "Three",
  "Four",
  "Five",
  "Six",
  "Seven",
  "Eight",
  "Nine",
  "Ten",
  "Eleven",
  "Twelve",
  "Thirteen",
  "Fourteen",
  "Fifteen",
  "Sixteen",
  "Seventeen",
  "Eighteen",
  "Nineteen",
  "Twenty",
] as const;

/** The name of the batch at a position counted from 0: Batch One, …, Batch Twenty, then Batch 21 and on. */
export function default_batch_name(index: number): string {
  return `Batch ${BATCH_NUMBER_WORDS[index] ?? String(index + 1)}`;
}
