// Calendar days for the real-window tests, as the page writes them: ISO dates counted in UTC from the day the
// test runs, so a seeded plan always lies around "today".
export const dayMs = 86_400_000;
export const isoOf = (ms) => new Date(ms).toISOString().slice(0, 10);
export const today = isoOf(Date.now());
export const addDays = (iso, n) => isoOf(Date.parse(`${iso}T00:00:00Z`) + n * dayMs);
export const mondayOf = (iso) => addDays(iso, -((new Date(`${iso}T00:00:00Z`).getUTCDay() + 6) % 7));
export const thisMonday = mondayOf(today);
export const monthNames = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sept', 'Oct', 'Nov', 'Dec'];
