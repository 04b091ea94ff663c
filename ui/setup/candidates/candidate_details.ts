/** The candidate's own details as entered, by the form and by a workbook row alike; the roll number unnormalised. */
// Free of imports: the workbook reader's worker checks rows against these names.
export const CANDIDATE_DETAIL_FIELDS = [
  "roll_number",
  "name_english",
  "name_hindi",
  "mobile_number",
  "place_name",
  "language",
] as const;
export type CandidateDetails = Record<(typeof CANDIDATE_DETAIL_FIELDS)[number], string>;

/** The details alone, out of a record that carries them among other things. */
export function candidate_details_of(source: CandidateDetails): CandidateDetails {
  return Object.fromEntries(CANDIDATE_DETAIL_FIELDS.map((field) => [field, source[field]])) as CandidateDetails;
}
