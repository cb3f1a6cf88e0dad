/**
 * Decides what a finished full reload may do, so that no reload ever puts old data back over a newer
 * optimistic write: a reload that overlapped a write (one that started or ended while the reload ran, or
 * was still running when it started) is dropped and a fresh one follows once no write runs. Of two
 * overlapping reloads the one started last wins.
 *
 * @example
 *   const ticket = gate.reloadStarted();
 *   gate.writeStarted(); gate.writeEnded();
 *   gate.reloadFinished(ticket) === 'retry'
 */

export interface ReloadTicket {
  readonly seq: number;
  readonly writes: number;
}

/** apply: set the state; retry: drop it and reload now; drop: drop it (a later reload brings the data). */
export type ReloadVerdict = 'apply' | 'retry' | 'drop';

export class ReloadGate {
  /** Counts every start and every end of a write. */
  private writes = 0;
  private running = 0;
  private started = 0;
  private applied = 0;
  private reloadWanted = false;

  writeStarted(): void {
    this.writes++;
    this.running++;
  }

  /** True when a dropped reload is waiting for the writes to end and should run now. */
  writeEnded(): boolean {
    this.writes++;
    this.running--;
    if (this.running > 0 || !this.reloadWanted) return false;
    this.reloadWanted = false;
    return true;
  }

  /** A mark of the writes so far: the same mark later means no write started or ended since. */
  writeMark(): number {
    return this.writes;
  }

  reloadStarted(): ReloadTicket {
    return { seq: ++this.started, writes: this.writes };
  }

  reloadFinished(ticket: ReloadTicket): ReloadVerdict {
    if (ticket.seq < this.applied) return 'drop';
    if (ticket.writes !== this.writes || this.running > 0) {
      if (this.running === 0) return 'retry';
      this.reloadWanted = true;
      return 'drop';
    }
    this.applied = ticket.seq;
    return 'apply';
  }

  /** Whether a failed reload should be reported: not once a later reload has set the state. */
  reloadFailed(ticket: ReloadTicket): boolean {
    return ticket.seq > this.applied;
  }
}
