import { Card, CardContent, CardHeader, CardTitle } from "@/kit/Card";
import { PageShell } from "@/kit/PageShell";
import { PRODUCT_TITLE } from "@/platform/product";
import { USER_MANUAL_SECTIONS } from "./user_manual_sections";

export function UserManualPage() {
  return (
    <PageShell title="User manual" subtitle={PRODUCT_TITLE} backTo="/settings" width="48rem">
      <div className="flex flex-col gap-4">
        {USER_MANUAL_SECTIONS.map((section) => (
          <Card key={section.title} className="gap-3 py-5">
            <CardHeader>
              <CardTitle role="heading" aria-level={2} className="text-base font-bold">
                {section.title}
              </CardTitle>
            </CardHeader>
            <CardContent>
              <ul className="flex list-disc flex-col gap-1.5 pl-5 text-sm leading-relaxed">
                {section.steps.map((step) => (
                  <li key={step}>{step}</li>
                ))}
              </ul>
            </CardContent>
          </Card>
        ))}
      </div>
    </PageShell>
  );
}
