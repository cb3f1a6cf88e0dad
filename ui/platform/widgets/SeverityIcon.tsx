import type { Severity } from '../../engine/checks/finding';
import { severityColours } from './severityColours';

/** The mark beside a finding; purely decorative, the finding's text carries its meaning. */
export function SeverityIcon({ severity, size = 13 }: { severity: Severity; size?: number }) {
  return (
    <svg
      className="icon"
      width={size}
      height={size}
      viewBox="0 0 16 16"
      aria-hidden="true"
      style={{ color: severityColours[severity] }}
    >
      {severity === 'info' && <InfoShape />}
      {severity === 'warning' && <WarningShape />}
      {severity === 'critical' && <CriticalShape />}
    </svg>
  );
}

function InfoShape() {
  return (
    <>
      <circle cx="8" cy="8" r="6.6" fill="none" stroke="currentColor" strokeWidth="1.4" />
      <line x1="8" y1="7.2" x2="8" y2="11.4" stroke="currentColor" strokeWidth="1.6" strokeLinecap="round" />
      <circle cx="8" cy="4.9" r="1" fill="currentColor" />
    </>
  );
}

function WarningShape() {
  return (
    <>
      <polygon
        points="8,1.8 14.6,13.6 1.4,13.6"
        fill="none"
        stroke="currentColor"
        strokeWidth="1.4"
        strokeLinejoin="round"
      />
      <line x1="8" y1="6.2" x2="8" y2="9.6" stroke="currentColor" strokeWidth="1.6" strokeLinecap="round" />
      <circle cx="8" cy="11.6" r="0.95" fill="currentColor" />
    </>
  );
}

function CriticalShape() {
  return (
    <>
      <polygon points="5.3,1.5 10.7,1.5 14.5,5.3 14.5,10.7 10.7,14.5 5.3,14.5 1.5,10.7 1.5,5.3" fill="currentColor" />
      <line
        x1="4.8"
        y1="8"
        x2="11.2"
        y2="8"
        style={{ stroke: 'var(--surface-1)' }}
        strokeWidth="1.8"
        strokeLinecap="round"
      />
    </>
  );
}
