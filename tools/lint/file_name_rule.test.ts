import { afterAll, describe, it } from "vitest";
import { RuleTester } from "eslint";
import tseslint from "typescript-eslint";
import { file_name_rule } from "./file_name_rule.js";

RuleTester.afterAll = afterAll;
RuleTester.describe = describe;
RuleTester.it = it;
RuleTester.itOnly = it.only;

const tester = new RuleTester({
  languageOptions: { parser: tseslint.parser, parserOptions: { ecmaFeatures: { jsx: true } } },
});

const component = "export function ExamHeader() { return null; }";
const hook = "export function useExamSession() { return 1; }";

tester.run("file-name", file_name_rule, {
  valid: [
    { filename: "ui/exam/ExamHeader.tsx", code: component },
    { filename: "ui/app/ErrorBoundary.tsx", code: "export class ErrorBoundary {}" },
    { filename: "ui/kit/Card.tsx", code: "export const Card = () => null; export const CardTitle = () => null;" },
    { filename: "ui/exam/use_exam_session.ts", code: hook },
    { filename: "ui/exam/exam_records.ts", code: "export function load_exam() {} export const LIMIT = 3;" },
    { filename: "ui/content/languages.ts", code: "export const LANGUAGE_CHOICES = []; export type Language = string;" },
    { filename: "ui/foundation/session.tsx", code: `${hook} export function SessionProvider() { return null; }` },
    { filename: "ui/typing/practice/PracticePage.clock.test.tsx", code: "it('x', () => {});" },
    { filename: "ui/typing/scorer.test.ts", code: "it('x', () => {});" },
  ],
  invalid: [
    { filename: "ui/exam/examHeader.tsx", code: component, errors: [{ message: /PascalCase .* or snake_case/ }] },
    { filename: "ui/exam/Exam_header.tsx", code: component, errors: [{ message: /PascalCase .* or snake_case/ }] },
    { filename: "ui/exam/exam-header.test.tsx", code: "", errors: [{ message: /PascalCase .* or snake_case/ }] },
    { filename: "ui/exam/ExamHeader.ts", code: component, errors: [{ message: /not a \.tsx file/ }] },
    { filename: "ui/foundation/UserManual.tsx", code: "export function UserManualPage() {}", errors: 1 },
    { filename: "ui/exam/exam_header.tsx", code: component, errors: [{ message: /only components/ }] },
    {
      filename: "ui/kit/busy_action.ts",
      code: "export function useBusyAction() {}",
      errors: [{ message: /only hooks/ }],
    },
    { filename: "ui/exam/use_exam.ts", code: hook, errors: [{ message: /does not export useExam\./ }] },
  ],
});
