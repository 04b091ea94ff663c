import { ADMIN_USERNAME, DEFAULT_ADMIN_PASSWORD } from "@/foundation/admin_credentials";

export interface UserManualSection {
  title: string;
  steps: readonly string[];
}

export const USER_MANUAL_SECTIONS: readonly UserManualSection[] = [
  {
    title: "1. First login as Admin",
    steps: [
      "On the home screen choose Admin.",
      `Log in with username ${ADMIN_USERNAME} and password ${DEFAULT_ADMIN_PASSWORD}.`,
      "You are asked to set a new password straight away. Keep it safe: it is also needed to reset the software and to leave a finished test.",
    ],
  },
  {
    title: "2. Load the question papers",
    steps: [
      "Admin → Question Paper.",
      "Pick English or Hindi, choose the .txt file and give the paper a name, then Save Paper.",
      "Hindi papers must be saved in DevLys 010 (Kruti Dev) encoding. The DevLys 010 font must be installed on every exam computer.",
    ],
  },
  {
    title: "3. Create the test",
    steps: [
      "Admin → Typing Test Details.",
      "Enter the test name (Hindi in Unicode is fine), date and duration in minutes.",
      "Choose how the timer is shown, add the batches with their start and end times, and the invigilators.",
    ],
  },
  {
    title: "4. Register candidates",
    steps: [
      "Admin → Candidate Details. Fill in the roll number (3 digits: 001, 002 …), names, mobile, place, language, test, batch and a 4-digit password (for example 5072).",
      "Roll numbers must be unique within a test. To reset a candidate's password, edit them and type a new one.",
      "For many candidates use Bulk Candidates Upload: download the sample Excel, fill it in and upload it. In the Batch column type just the batch number (1, 2, 3…); the password is 4 digits.",
    ],
  },
  {
    title: "5. On exam day: candidates",
    steps: [
      "The candidate chooses Candidate on the home screen and logs in with roll number and password.",
      "Edit details lets them correct their name, mobile, place and add a remark.",
      "Practice opens timed practice passages in English and Hindi. Exam question papers are never shown in practice, and practice never affects the exam result.",
      "Start test begins the real test. If the computer restarts during the test, logging in again offers Resume test with the saved text and remaining time.",
    ],
  },
  {
    title: "6. After the test",
    steps: [
      "The candidate sees a submitted message and can save the answer sheet as a PDF. Speed and accuracy are not shown to the candidate; the admin sees them in Reports.",
      "To return to the home screen the invigilator enters the admin password, so the next candidate cannot see the previous one's screen.",
    ],
  },
  {
    title: "7. Reports",
    steps: [
      "Admin → Reports lists every completed exam. Filter by test, batch, roll number or name.",
      "Export to Excel saves the list; the PDF button saves any candidate's answer sheet again.",
      "The Practice history tab lists practice sessions by candidate.",
    ],
  },
  {
    title: "8. Settings, backup and reset",
    steps: [
      "Settings → Unlock (admin password) to change the centre name, font sizes and default practice time.",
      "Back up database before and after each exam day.",
      `Reset software deletes all data and sets the admin password back to ${DEFAULT_ADMIN_PASSWORD}. Use it only when starting fresh.`,
    ],
  },
];
