// Loaded at the start of every document (PACELOOM_E2E_DOCUMENT_START_SCRIPT): the page's clock reads fifteen
// seconds before the midnight that ends this week (Sunday night) as the document starts, and runs on from
// there, so a test sees the day and the week change in the window without waiting for them; the fifteen
// seconds leave room for a busy machine to show the page first. Only the page's clock moves.
(() => {
  const MachineDate = Date;
  const now = new MachineDate();
  const daysToMonday = 7 - ((now.getDay() + 6) % 7);
  const lateSunday = new MachineDate(now.getFullYear(), now.getMonth(), now.getDate() + daysToMonday).getTime() - 15_000;
  const offset = lateSunday - MachineDate.now();
  const shifted = () => MachineDate.now() + offset;
  // `new Date()` and `Date.now()` read the shifted clock; `Date()` called plainly answers its text, as it does.
  window.Date = new Proxy(MachineDate, {
    construct: (target, args) => (args.length === 0 ? new target(shifted()) : new target(...args)),
    apply: () => new MachineDate(shifted()).toString(),
    get: (target, key) => (key === 'now' ? shifted : Reflect.get(target, key)),
  });
})();
