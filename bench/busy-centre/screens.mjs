// The busy-centre screens the probes open: each one's address, and the page test that its data is drawn.
export const SCREEN_PATHS = { reports: "/reports", "candidate details": "/candidate-details", dashboard: "/admin" };

export const SCREEN_DRAWN = {
  reports: `(() => { const cell = document.querySelector("tbody tr td");
    return cell !== null && (/^\\d+$/.test(cell.textContent) || cell.textContent.includes("No exams have been completed yet.")); })()`,
  "candidate details": `document.querySelector("tbody tr[data-candidate-id]") !== null || document.body.innerText.includes("No candidates added yet.")`,
  dashboard: `[...document.querySelectorAll("p")].some((p) => /^(Setup is complete|Complete the three)/.test(p.textContent))
    && (document.querySelector("[data-testid='now-card'] tbody tr") !== null
      || document.body.innerText.includes("No candidate is taking the test right now."))`,
};
