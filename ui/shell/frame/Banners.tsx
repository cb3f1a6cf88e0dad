/** The status banner (a polite live region) and the error banner (an alert) below the top bar. */
import { useRef } from 'react';
import { sticksOverContent } from '../../platform/widgets/sticksOverContent';
import { useStuckHeight } from './useStuckHeight';

function CloseButton({ onClick }: { onClick: () => void }) {
  return (
    <button type="button" className="banner-close" aria-label="Dismiss" onClick={onClick}>
      ×
    </button>
  );
}

export function StatusBanner({ text, onDismiss }: { text: string; onDismiss: () => void }) {
  return (
    <div className="banner-slot" role="status" aria-live="polite">
      {text ? (
        <div className="banner banner-dismissable">
          <span>{text}</span>
          <CloseButton onClick={onDismiss} />
        </div>
      ) : null}
    </div>
  );
}

export interface ErrorBannerProps {
  text: string;
  onReport: () => void;
  onDismiss: () => void;
}

export function ErrorBanner({ text, onReport, onDismiss }: ErrorBannerProps) {
  const slot = useRef<HTMLDivElement>(null);
  useStuckHeight(slot, '--alert-height');
  return (
    <div ref={slot} className="banner-slot" role="alert" {...sticksOverContent}>
      {text ? (
        <div className="banner banner-error banner-dismissable">
          <span>{text}</span>
          <button type="button" className="link" onClick={onReport}>
            Report this
          </button>
          <CloseButton onClick={onDismiss} />
        </div>
      ) : null}
    </div>
  );
}
