import type { Severity } from '../../engine/checks/finding';

/** The colour each finding severity is drawn in, as theme variables. */
export const severityColours: Record<Severity, string> = {
  info: 'var(--text-secondary)',
  warning: 'var(--warning)',
  critical: 'var(--critical)',
};
