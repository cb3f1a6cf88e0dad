/** Why a typed value is refused, under its field; nothing while the value is fine. */
export function FieldMessage({ id, text }: { id: string; text: string | undefined }) {
  if (!text) return null;
  return (
    <p className="error-text field-message" id={id}>
      {text}
    </p>
  );
}
