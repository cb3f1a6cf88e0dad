import { LoadingMark } from '../../methods/LoadingMark';

export function LoadingScreen() {
  return (
    <div className="empty">
      <LoadingMark size={72} label="Loading" />
      <p className="muted">Loading your training…</p>
    </div>
  );
}
