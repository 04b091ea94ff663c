import type { BuiltinPassage } from "./practice_passage";

/** The English passages every new database starts with, easiest first. */
export const BUILTIN_ENGLISH_PASSAGES: readonly BuiltinPassage[] = [
  {
    title: "Daily Routine",
    language: "English",
    difficulty_level: "Easy",
    content:
      "I wake up at six o'clock every morning. First I drink a glass of warm water and open the windows to let in fresh air. Then I go for a short walk in the park near my house. After the walk I take a bath and get ready for the day. My mother makes tea and breakfast, and we eat together at the table. I leave home for work at half past eight.",
  },
  {
    title: "The Value of Practice",
    language: "English",
    difficulty_level: "Medium",
    content:
      "Typing well is not a matter of talent but of steady daily practice. A learner who sits at the keyboard for half an hour every day will make better progress than one who practises for five hours once a week. In the beginning, accuracy matters far more than speed. Type slowly, keep your eyes on the screen and let each finger find its own keys. Speed will come on its own once the movements become habits. Sit upright, keep both feet flat on the floor, relax your shoulders and hold your wrists level above the keys.",
  },
  {
    title: "Office Correspondence",
    language: "English",
    difficulty_level: "Hard",
    content:
      'No. ADM/IT/2024/117 dated 12 March 2024. Sub: Approval for the purchase of computer equipment. With reference to your letter No. EST/45/2023-24 dated 28 February 2024, I am directed to convey the sanction of the competent authority for the purchase of 25 desktop computers, 10 laser printers and 5 flatbed scanners for the training centres, at a total cost not exceeding Rs. 18,75,000 (Rupees Eighteen Lakh Seventy-Five Thousand only). The expenditure shall be met from the budget head "Office Expenses - Computerisation" for the current financial year. The equipment shall be bought after inviting quotations.',
  },
];
