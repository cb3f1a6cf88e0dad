// Loaded at the start of every document (PACELOOM_E2E_DOCUMENT_START_SCRIPT): the page's clock reads fifteen
// seconds before the coming local midnight as the document starts, and runs on from there, so a test sees the
// day change in the window without waiting for the machine's own midnight; the fifteen seconds leave room
// for a busy machine to show the view first. Only the page's clock moves.
(() => {
  const MachineDate = Date;
  const now = new MachineDate();
  const lateEvening = new MachineDate(now.getFullYear(), now.getMonth(), now.getDate() + 1).getTime() - 15_000;
  const offset = lateEvening - MachineDate.now();
  class LateDate extends MachineDate {
    constructor(...args) {
      if (args.length === 0) super(MachineDate.now() + offset);
      else super(...args);
    }
    static now() {
      return MachineDate.now() + offset;
    }
  }
  window.Date = LateDate;
})();
